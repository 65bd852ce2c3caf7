// Intersection observers a test moves by hand: `ManualObserver.reach()` tells each live one that
// its target is near. Stub the global with it (`vi.stubGlobal('IntersectionObserver', ManualObserver)`)
// and clear `live` after each test.
export class ManualObserver {
  static live = new Set<ManualObserver>();
  constructor(private readonly report: (entries: Array<{ isIntersecting: boolean }>) => void) {}
  observe() {
    ManualObserver.live.add(this);
  }
  disconnect() {
    ManualObserver.live.delete(this);
  }
  static reach() {
    for (const observer of [...ManualObserver.live]) observer.report([{ isIntersecting: true }]);
  }
}
