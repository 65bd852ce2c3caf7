import { describe, expect, it } from 'vitest';
import { journeyPerFile } from './harness';
import { eventually, openSignedIn, shoot, textsOf } from './shellSupport';

describe('signed-in shell: layout and navigation', () => {
  const journey = journeyPerFile();

  it('the rail and the sidebar show the seeded account', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await eventually(() => page.locator('[data-part="rail-server"]').count()).toBe(2);
    await eventually(() => textsOf(page, '[data-part="friend-requests-badge"]')).toEqual(['1']);
    await shoot(page, 'home');
    expect(app.pageErrors).toEqual([]);
  });
});
