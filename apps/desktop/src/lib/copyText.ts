/**
 * Copies text to the clipboard. Resolves true only when the clipboard took it; a missing clipboard,
 * a refused permission or a web view without the facility resolve false, so the caller can show the
 * text instead of claiming a copy that did not happen.
 *
 * The desktop host refuses the asynchronous clipboard to every script (else any frame could write
 * it unasked) and lets a document copy only in answer to the user's own action: there the copy goes
 * through the document's copy command, still within the click that asked for it.
 */
export async function copyText(
  text: string,
  clipboard: Pick<Clipboard, 'writeText'> | null | undefined = globalThis.navigator?.clipboard,
  doc: Document | undefined = globalThis.document,
): Promise<boolean> {
  if (clipboard && typeof clipboard.writeText === 'function') {
    try {
      await clipboard.writeText(text);
      return true;
    } catch {
      // Refused: the copy command below may still be allowed.
    }
  }
  return doc ? copyWithCommand(text, doc) : false;
}

function copyWithCommand(text: string, doc: Document): boolean {
  const focused = doc.activeElement instanceof HTMLElement ? doc.activeElement : null;
  const holder = doc.createElement('textarea');
  holder.value = text;
  holder.setAttribute('readonly', '');
  holder.setAttribute('aria-hidden', 'true');
  holder.style.cssText = 'position:fixed;top:0;left:0;width:1px;height:1px;opacity:0;pointer-events:none';
  doc.body.appendChild(holder);
  holder.focus({ preventScroll: true });
  holder.select();
  let copied = false;
  try {
    copied = typeof doc.execCommand === 'function' && doc.execCommand('copy');
  } catch {
    copied = false;
  }
  holder.remove();
  // The copy button (or whatever asked) keeps the focus.
  focused?.focus({ preventScroll: true });
  return copied;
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
