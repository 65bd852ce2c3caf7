// The update manifests: the static file on the download site and the service's own answer.

export interface UpdateManifest {
  latest_version: string;
  download_url?: string;
  announcement?: string;
  /** Only in the static file: a chat service to try when neither known service answers. */
  api_url?: string;
}

export const STATIC_MANIFEST_FILE = 'tomiza-manifest.json';

function optionalText(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

/**
 * A manifest read from the network, or null when the answer is not one. A manifest without a
 * version text cannot announce anything, so it counts as missing.
 */
export function readManifest(answer: unknown): UpdateManifest | null {
  if (typeof answer !== 'object' || answer === null) return null;
  const fields = answer as Record<string, unknown>;
  if (typeof fields.latest_version !== 'string') return null;
  return {
    latest_version: fields.latest_version,
    download_url: optionalText(fields.download_url),
    announcement: optionalText(fields.announcement),
    api_url: optionalText(fields.api_url),
  };
}

/**
 * The chat service a static manifest offers. Read apart from the release fields: a manifest that
 * announces no release may still point the client at a service.
 */
export function offeredServiceBase(answer: unknown): string | null {
  if (typeof answer !== 'object' || answer === null) return null;
  const offered = (answer as Record<string, unknown>).api_url;
  return typeof offered === 'string' && offered.trim() !== '' ? offered : null;
}

/**
 * Where the static manifest lives: the configured address, else the download site; an address
 * that names a ".json" file is used as it stands. Empty means there is no static manifest.
 */
export function staticManifestAddress(configured: string | null, siteBase: string): string {
  let address = (configured ?? siteBase).trim();
  if (address.endsWith('/')) address = address.slice(0, -1);
  if (address === '') return '';
  return address.endsWith('.json') ? address : `${address}/${STATIC_MANIFEST_FILE}`;
}

/**
 * The installer address to stage: absolute addresses stand, others are read against the
 * manifest's own address (so "setup.exe" lands next to the static manifest). Without a usable
 * base the text is handed on unchanged; the host refuses what it cannot download.
 */
export function resolveDownloadUrl(
  downloadUrl: string | null | undefined,
  baseAddress: string | null,
  siteBase: string,
): string {
  const wanted = downloadUrl ? downloadUrl : `${siteBase}/setup.exe`;
  if (wanted.startsWith('https://') || wanted.startsWith('http://')) return wanted;
  if (!baseAddress) return wanted;
  try {
    return new URL(wanted, baseAddress).toString();
  } catch {
    return wanted;
  }
}
