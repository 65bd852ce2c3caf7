/**
 * The signed-in interface. The rail, sidebars, conversation column and dialogs take this place;
 * until then the signed-in account sees the page background with the update banner and toasts
 * that the shell draws over it.
 */
export function SignedInLayout() {
  return <div class="t-aurora h-full w-full" data-screen="signed-in" />;
}
