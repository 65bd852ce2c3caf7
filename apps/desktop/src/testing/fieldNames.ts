// A placeholder is gone once the field is typed into, so it cannot be a field's only name: a
// screen reader then reads the field as nameless, and speech input cannot reach it by name.

/** The fields under `root` named by nothing but their placeholder, shown by placeholder or markup. */
export function fieldsWithoutName(root: ParentNode): string[] {
  return [...root.querySelectorAll<HTMLInputElement | HTMLTextAreaElement | HTMLSelectElement>('input, textarea, select')]
    .filter((field) => field.type !== 'hidden' && field.type !== 'file')
    .filter((field) => ![...(field.labels ?? [])].some((label) => label.textContent?.trim()))
    .filter((field) => !field.getAttribute('aria-label')?.trim() && !field.getAttribute('aria-labelledby'))
    .map((field) => field.getAttribute('placeholder') ?? field.outerHTML.slice(0, 80));
}
