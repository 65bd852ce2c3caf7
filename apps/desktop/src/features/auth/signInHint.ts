// The user name the next sign-in screen starts with. Switching to a saved account whose session is
// gone leads here: the user only has to type the password of the account they picked.

let pendingName: string | null = null;

export function setSignInHint(username: string): void {
  pendingName = username;
}

/** The hinted name, once: a later visit to the sign-in screen starts empty again. */
export function takeSignInHint(): string {
  const name = pendingName ?? '';
  pendingName = null;
  return name;
}
