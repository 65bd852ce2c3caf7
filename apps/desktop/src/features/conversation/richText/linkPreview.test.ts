import { describe, expect, it } from 'vitest';
import { linkClickDecision, linkPreview } from './linkPreview';

describe('linkClickDecision', () => {
  it.each([
    ['https://www.youtube.com/watch?v=abc', 'open'],
    ['https://clips.twitch.tv/x', 'open'],
    ['https://TOMIZA.APP/x', 'open'],
    ['https://notyoutube.com/x', 'shield'],
    ['https://youtube.com.evil.test/watch?v=abc', 'shield'],
    ['http://[::1', 'ignore'],
  ])('%s -> %s', (url, kind) => {
    expect(linkClickDecision(url).kind).toBe(kind);
  });

  it('names the lower-cased host for the shield', () => {
    expect(linkClickDecision('https://Evil.Test/a')).toEqual({ kind: 'shield', host: 'evil.test' });
  });
});

describe('linkPreview', () => {
  it.each([
    ['https://www.youtube.com/watch?v=dQw4w9WgXcQ', 'dQw4w9WgXcQ'],
    ['https://youtu.be/dQw4w9WgXcQ?t=3', 'dQw4w9WgXcQ'],
    ['https://youtube.com/shorts/abc_-1', 'abc_-1'],
    ['https://m.youtube.com/live/xyz', 'xyz'],
    ['https://youtube.com/embed/xyz', 'xyz'],
  ])('video %s', (url, id) => {
    const preview = linkPreview(url);
    expect(preview).toMatchObject({ kind: 'video', id });
    expect(preview && 'embedUrl' in preview && preview.embedUrl).toBe(
      `https://www.youtube.com/embed/${id}?autoplay=1&playsinline=1&rel=0&modestbranding=1`,
    );
  });

  it.each([
    'https://youtube.com.evil.test/watch?v=dQw4w9WgXcQ',
    'https://evilyoutube.com/watch?v=dQw4w9WgXcQ',
    'https://youtube.com/watch?v=a%22onload%3D',
    'https://youtube.com/watch?v=' + 'a'.repeat(65),
    'https://youtube.com/feed',
    'https://youtu.be/',
    'https://open.spotify.com.evil.test/track/abc',
    'https://open.spotify.com/album/abc',
    'https://example.test/track/abc',
    'not a url',
  ])('no preview for %s', (url) => {
    expect(linkPreview(url)).toBeNull();
  });

  it('embeds music from the parsed track id only', () => {
    expect(linkPreview('https://open.spotify.com/track/4uLU6hMC?si=x')).toEqual({
      kind: 'music',
      embedUrl: 'https://open.spotify.com/embed/track/4uLU6hMC',
    });
    expect(linkPreview('https://open.spotify.com/intl-tr/track/4uLU6hMC')).toMatchObject({
      embedUrl: 'https://open.spotify.com/embed/track/4uLU6hMC',
    });
  });

  it.each([
    ['https://www.twitch.tv/someone', 'Twitch'],
    ['https://kick.com/someone', 'Kick'],
  ])('live %s', (url, platform) => {
    expect(linkPreview(url)).toMatchObject({ kind: 'live', platform });
  });
});
