// Shareable friend and invite links, pointing at the product's static download site.
import { STORAGE_KEYS } from '../lib/storageKeys';

/** The static download site: the default home of share links and of the update manifest. */
export const STATIC_SITE_BASE = 'https://indir.tomiza.app';

export const PAGES_MANIFEST_URL_KEY = STORAGE_KEYS.pagesManifestUrl;

// Matched without lower-casing the address: lower-casing may change its length ("İ" becomes two
// characters), which would move the cut.
const MANIFEST_FILE = /\/tomiza-manifest\.json/gi;

export interface ShareLinkTarget {
  friend?: string;
  invite?: string;
}

/**
 * The site the links point at: a configured manifest address without its file name (and
 * whatever follows it), else the download site.
 */
export function shareLinkBase(storedManifestUrl: string | null): string {
  let base = (storedManifestUrl ?? '').trim();
  if (base === '') return STATIC_SITE_BASE;
  const fileAt = Array.from(base.matchAll(MANIFEST_FILE), (match) => match.index).pop();
  if (fileAt !== undefined) base = base.slice(0, fileAt);
  return base.endsWith('/') ? base.slice(0, -1) : base;
}

export function buildShareLink(storedManifestUrl: string | null, target: ShareLinkTarget): string {
  const query = new URLSearchParams();
  // The "@" goes before trimming: a name typed as " @x" keeps its "@".
  if (target.friend) query.set('friend', target.friend.replace(/^@/, '').trim());
  if (target.invite) query.set('invite', target.invite.trim());
  return `${shareLinkBase(storedManifestUrl)}/?${query.toString()}`;
}
