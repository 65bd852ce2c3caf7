export const ROOT_CONTAINER_ID = 'root';

/** The element the interface mounts into; without it start-up stops before anything renders. */
export function rootContainer(doc: Document): HTMLElement {
  const root = doc.getElementById(ROOT_CONTAINER_ID);
  if (!root) throw new Error('Root container #root not found');
  return root;
}
