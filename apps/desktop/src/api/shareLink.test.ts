import { describe, expect, it } from 'vitest';
import { STATIC_SITE_BASE, buildShareLink } from './shareLink';

describe('buildShareLink', () => {
  it.each([
    {
      name: 'a friend link on the download site',
      manifest: null,
      target: { friend: 'kartal' },
      link: `${STATIC_SITE_BASE}/?friend=kartal`,
    },
    {
      name: 'a leading "@" removed',
      manifest: null,
      target: { friend: '@kartal ' },
      link: `${STATIC_SITE_BASE}/?friend=kartal`,
    },
    {
      name: 'a blank before the "@" keeps it (removed before trimming)',
      manifest: null,
      target: { friend: ' @kartal' },
      link: `${STATIC_SITE_BASE}/?friend=%40kartal`,
    },
    {
      name: 'friend before invite, values query-encoded',
      manifest: null,
      target: { invite: ' AB c&d ', friend: 'Gece Kartalı' },
      link: `${STATIC_SITE_BASE}/?friend=Gece+Kartal%C4%B1&invite=AB+c%26d`,
    },
    {
      name: 'the manifest file name in other letter case, with a query, cut off',
      manifest: ' https://pages.example/tomiza/Tomiza-Manifest.JSON?v=3 ',
      target: { invite: 'XyZ' },
      link: 'https://pages.example/tomiza/?invite=XyZ',
    },
    {
      name: 'a folder name that changes length when lower-cased stays whole',
      manifest: 'https://pages.example/İZMİR/tomiza-manifest.json',
      target: { friend: 'a' },
      link: 'https://pages.example/İZMİR/?friend=a',
    },
    {
      name: 'a manifest folder with a trailing "/"',
      manifest: 'https://pages.example/tomiza/',
      target: { friend: 'a' },
      link: 'https://pages.example/tomiza/?friend=a',
    },
    {
      name: 'a blank manifest address falls back to the download site',
      manifest: '   ',
      target: { friend: 'a' },
      link: `${STATIC_SITE_BASE}/?friend=a`,
    },
    {
      name: 'nothing to share',
      manifest: null,
      target: {},
      link: `${STATIC_SITE_BASE}/?`,
    },
  ])('$name', ({ manifest, target, link }) => {
    expect(buildShareLink(manifest, target)).toBe(link);
  });
});
