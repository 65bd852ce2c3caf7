import { describe, expect, it } from 'vitest';
import { readManifest, resolveDownloadUrl, staticManifestAddress } from './manifest';

const SITE = 'https://downloads.example';

describe('resolveDownloadUrl', () => {
  it.each([
    ['absolute https stands', 'https://cdn.example/a.exe', 'https://x.example/m.json', 'https://cdn.example/a.exe'],
    ['absolute http stands', 'http://cdn.example/a.exe', null, 'http://cdn.example/a.exe'],
    ['relative name lands next to the static manifest', 'Tomiza-0.3.1.exe', 'https://x.example/rel/tomiza-manifest.json', 'https://x.example/rel/Tomiza-0.3.1.exe'],
    ['root path against the service base', '/downloads/setup.exe', 'http://127.0.0.1:8080', 'http://127.0.0.1:8080/downloads/setup.exe'],
    ['relative name against a bare service base', 'downloads/setup.exe', 'http://127.0.0.1:8080', 'http://127.0.0.1:8080/downloads/setup.exe'],
    ['no base leaves it unchanged', 'setup.exe', null, 'setup.exe'],
    ['an unparseable base leaves it unchanged', 'setup.exe', 'not a url', 'setup.exe'],
    ['missing address stages the site installer', undefined, 'http://127.0.0.1:8080', `${SITE}/setup.exe`],
    ['empty address stages the site installer', '', null, `${SITE}/setup.exe`],
  ])('%s', (_name, downloadUrl, base, expected) => {
    expect(resolveDownloadUrl(downloadUrl, base, SITE)).toBe(expected);
  });
});

describe('staticManifestAddress', () => {
  it.each([
    ['nothing configured uses the site', null, `${SITE}/tomiza-manifest.json`],
    ['a folder gets the file name', ' https://pages.example/tomiza/ ', 'https://pages.example/tomiza/tomiza-manifest.json'],
    ['a .json address is used as it stands', 'https://pages.example/custom.json', 'https://pages.example/custom.json'],
    ['only one trailing slash goes', 'https://pages.example//', 'https://pages.example//tomiza-manifest.json'],
    ['blank means no static manifest', '   ', ''],
    ['a lone slash means no static manifest', '/', ''],
  ])('%s', (_name, configured, expected) => {
    expect(staticManifestAddress(configured, SITE)).toBe(expected);
  });
});

describe('readManifest', () => {
  it.each([
    ['not an object', 'x', null],
    ['null', null, null],
    ['no version', { download_url: 'a' }, null],
    ['numeric version', { latest_version: 3 }, null],
    ['wrongly typed extras are dropped', { latest_version: '1.0.0', download_url: 5, announcement: 'hi' },
      { latest_version: '1.0.0', download_url: undefined, announcement: 'hi', api_url: undefined }],
  ])('%s', (_name, answer, expected) => {
    expect(readManifest(answer)).toEqual(expected);
  });
});
