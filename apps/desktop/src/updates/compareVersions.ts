// Release versions as the update manifests and the host write them: "v0.3.1", "0.3.1-beta", "1.2".

function versionParts(version: string): number[] {
  const withoutPrefix = version.replace(/^[vV]/, '');
  return withoutPrefix.split(/[.-]/).map((part) => {
    const digits = /^\d+/.exec(part);
    return digits ? Number.parseInt(digits[0], 10) : 0;
  });
}

/**
 * Positive when `a` is newer than `b`, negative when older, 0 when equal. Only the first three
 * numbers count, so a pre-release suffix or a fourth number never makes a release look newer.
 */
export function compareVersions(a: string, b: string): number {
  const left = versionParts(a);
  const right = versionParts(b);
  for (let index = 0; index < 3; index += 1) {
    const difference = (left[index] ?? 0) - (right[index] ?? 0);
    if (difference !== 0) return difference;
  }
  return 0;
}
