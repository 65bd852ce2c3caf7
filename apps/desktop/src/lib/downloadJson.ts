const UNSAFE_IN_NAMES = new Set(['\\', '/', ':', '*', '?', '"', '<', '>', '|']);

/** Turns separators and characters that file systems refuse into "_", so a name never makes a path. */
export function safeFileName(name: string): string {
  const cleaned = Array.from(name, (ch) => (UNSAFE_IN_NAMES.has(ch) || ch.charCodeAt(0) < 0x20 ? '_' : ch))
    .join('')
    .trim();
  return cleaned === '' || cleaned === '.' || cleaned === '..' ? 'dosya' : cleaned;
}

/** Saves an object address under a file name through a temporary link. */
export function saveObjectUrl(url: string, fileName: string, doc: Document = document): void {
  const link = doc.createElement('a');
  link.href = url;
  link.download = safeFileName(fileName);
  link.rel = 'noopener';
  link.style.display = 'none';
  doc.body.appendChild(link);
  link.click();
  link.remove();
}

/** Saves a value as a pretty-printed JSON file; the temporary address is released afterwards. */
export function downloadJson(fileName: string, value: unknown, doc: Document = document): void {
  const url = URL.createObjectURL(new Blob([JSON.stringify(value, null, 2)], { type: 'application/json' }));
  try {
    saveObjectUrl(url, fileName, doc);
  } finally {
    // The click has handed the data to the download by now; a later release keeps it safe in
    // engines that read the address asynchronously.
    setTimeout(() => URL.revokeObjectURL(url), 1_000);
  }
}
