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

/** The one wording of a copy the clipboard refused: the text follows, so it can be copied by hand. */
export const copyFailedText = (text: string) => `Panoya kopyalanamadı. Elle kopyala: ${text}`;

/**
 * Copies through `copy` and says how it went: the success words only when the clipboard took the
 * text, otherwise the one copy failure, which shows the text. Answers whether it was copied.
 */
export async function copyAndSay(
  copy: (text: string) => Promise<boolean>,
  text: string,
  toast: (kind: 'success' | 'info' | 'error', text: string) => void,
  success: { kind: 'success' | 'info'; text: string },
): Promise<boolean> {
  const copied = await copy(text);
  if (copied) toast(success.kind, success.text);
  else toast('error', copyFailedText(text));
  return copied;
}
