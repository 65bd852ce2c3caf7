/**
 * True when the page runs inside a frame and any document above it is of another origin: a foreign
 * page that frames the app would have it act with the user's stored session (join an invite, send a
 * friend request) while nobody sees it. The host refuses such frames too; this covers the browser and
 * whatever reaches the page anyway.
 */
export function framedByAnotherOrigin(win: Window): boolean {
  if (win.top === win.self) return false;
  const ancestors = win.location.ancestorOrigins as DOMStringList | undefined;
  if (ancestors) return Array.from(ancestors).some((origin) => origin !== win.location.origin);
  try {
    return win.top?.location.origin !== win.location.origin;
  } catch {
    // Reading a foreign document's address throws.
    return true;
  }
}
