// The user name the next sign-in screen starts with, and why it shows. Switching to a saved account
// whose session is gone leads here, and so does a session the service would not renew: the user
// only has to type the password, and the reason stays in view until they act.

let pending: { name: string; reason: string | null } | null = null;

export function setSignInHint(username: string, reason: string | null = null): void {
  pending = { name: username, reason };
}

/** The hinted name and reason, once: a later visit to the sign-in screen starts empty again. */
export function takeSignInHint(): { name: string; reason: string | null } {
  const hint = pending ?? { name: '', reason: null };
  pending = null;
  return hint;
}
