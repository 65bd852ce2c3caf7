/**
 * Copies text to the clipboard. Resolves true only when the clipboard took it; a missing clipboard,
 * a refused permission or a web view without the facility resolve false, so the caller can show the
 * text instead of claiming a copy that did not happen.
 */
export async function copyText(
  text: string,
  clipboard: Pick<Clipboard, 'writeText'> | null | undefined = globalThis.navigator?.clipboard,
): Promise<boolean> {
  if (!clipboard || typeof clipboard.writeText !== 'function') return false;
  try {
    await clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}
