// Which links open without a warning, and which get a preview. Hosts match an entry only when
// they equal it or end in "." followed by it, so "youtube.com.evil.test" or "notyoutube.com"
// never pass for the real site.

const VIDEO_HOST = 'youtube.com';
const VIDEO_SHORT_HOST = 'youtu.be';
const MUSIC_PLAYER_HOST = 'open.spotify.com';
const TWITCH_HOST = 'twitch.tv';
const KICK_HOST = 'kick.com';

/** Hosts whose links open directly; must agree with the frame list of the content policy. */
export const LinkAllowlist: readonly string[] = [
  VIDEO_HOST,
  VIDEO_SHORT_HOST,
  TWITCH_HOST,
  KICK_HOST,
  MUSIC_PLAYER_HOST,
  'spotify.com',
  'steampowered.com',
  'riotgames.com',
  'tomiza.app',
  'tomiza.gg',
];

export function hostMatches(host: string, entry: string): boolean {
  return host === entry || host.endsWith(`.${entry}`);
}

export function isAllowedHost(host: string): boolean {
  const lower = host.toLowerCase();
  return LinkAllowlist.some((entry) => hostMatches(lower, entry));
}

function parseUrl(url: string): URL | null {
  try {
    return new URL(url);
  } catch {
    return null;
  }
}

/** What a click on a link does: open it, warn first, or nothing for a link that does not parse. */
export type LinkClickDecision = { kind: 'open' } | { kind: 'shield'; host: string } | { kind: 'ignore' };

export function linkClickDecision(url: string): LinkClickDecision {
  const parsed = parseUrl(url);
  if (!parsed) return { kind: 'ignore' };
  const host = parsed.hostname.toLowerCase();
  return isAllowedHost(host) ? { kind: 'open' } : { kind: 'shield', host };
}

export type LinkPreview =
  | { kind: 'video'; id: string; host: string; thumbnailUrl: string; embedUrl: string }
  | { kind: 'music'; embedUrl: string }
  | { kind: 'live'; platform: 'Kick' | 'Twitch'; url: string };

const VIDEO_ID = /^[A-Za-z0-9_-]{1,64}$/;
// Spotify's ids are base-62; anything else would reach the frame's path unchecked.
const TRACK_ID = /^[A-Za-z0-9]{1,64}$/;

function pathSegments(url: URL): string[] {
  return url.pathname.split('/').filter((segment) => segment !== '');
}

function videoId(url: URL, host: string): string {
  if (hostMatches(host, VIDEO_SHORT_HOST)) return url.pathname.split('/')[1] ?? '';
  if (!hostMatches(host, VIDEO_HOST)) return '';
  const fromQuery = url.searchParams.get('v');
  if (fromQuery) return fromQuery;
  const [first, second] = pathSegments(url);
  return (first === 'shorts' || first === 'embed' || first === 'live') && second ? second : '';
}

function trackId(url: URL): string | null {
  const segments = pathSegments(url);
  const at = segments.indexOf('track');
  const id = at >= 0 ? segments[at + 1] : undefined;
  return id && TRACK_ID.test(id) ? id : null;
}

/** The preview of one link, or null. Every embedded address is built from a checked id. */
export function linkPreview(url: string): LinkPreview | null {
  const parsed = parseUrl(url);
  if (!parsed || (parsed.protocol !== 'https:' && parsed.protocol !== 'http:')) return null;
  const host = parsed.hostname.toLowerCase().replace(/^www\./, '');
  const isVideoHost = hostMatches(host, VIDEO_HOST) || hostMatches(host, VIDEO_SHORT_HOST);
  if (isVideoHost) {
    const id = videoId(parsed, host);
    if (!VIDEO_ID.test(id)) return null;
    return {
      kind: 'video',
      id,
      host,
      thumbnailUrl: `https://i.ytimg.com/vi/${id}/hqdefault.jpg`,
      embedUrl: `https://www.youtube.com/embed/${id}?autoplay=1&playsinline=1&rel=0&modestbranding=1`,
    };
  }
  if (hostMatches(host, MUSIC_PLAYER_HOST) && url.includes('/track/')) {
    const id = trackId(parsed);
    return id ? { kind: 'music', embedUrl: `https://${MUSIC_PLAYER_HOST}/embed/track/${id}` } : null;
  }
  if (hostMatches(host, KICK_HOST)) return { kind: 'live', platform: 'Kick', url: parsed.href };
  if (hostMatches(host, TWITCH_HOST)) return { kind: 'live', platform: 'Twitch', url: parsed.href };
  return null;
}
