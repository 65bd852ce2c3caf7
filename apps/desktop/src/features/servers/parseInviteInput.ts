// The join box takes a code, a "tomiza://invite/<code>" link or a full share link holding "invite=".

const PROTOCOL_INVITE_PREFIX = 'tomiza://invite/';

export function parseInviteInput(raw: string): string {
  const text = raw.trim();
  if (text.includes('invite=')) return inviteParameter(text) ?? text;
  if (text.startsWith(PROTOCOL_INVITE_PREFIX)) return text.slice(PROTOCOL_INVITE_PREFIX.length);
  return text;
}

function inviteParameter(text: string): string | null {
  try {
    return new URL(text).searchParams.get('invite');
  } catch {
    return null;
  }
}
