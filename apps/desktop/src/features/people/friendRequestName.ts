// The friends dialog's request box takes a name, "@name", a shared friend link or a protocol link.

const PROTOCOL_FRIEND_PREFIX = /^tomiza:\/\/(?:friend|add)\//i;

/** The user name that a typed or pasted text asks for, or null when nothing is left of it. */
export function friendRequestName(raw: string): string | null {
  let text = raw.trim();
  if (text.includes('friend=')) {
    text = friendParameter(text) ?? text;
  } else if (/^tomiza:\/\//i.test(text)) {
    text = text.replace(PROTOCOL_FRIEND_PREFIX, '');
  }
  const name = text.replace(/^@/, '').trim();
  return name === '' ? null : name;
}

function friendParameter(text: string): string | null {
  try {
    return new URL(text).searchParams.get('friend');
  } catch {
    return null;
  }
}
