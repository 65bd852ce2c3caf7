// Installing an update ends the process. Every way to it (the first boot, the banner, the
// settings) goes through this one quit, so the others in a voice room see the user leave first.

export interface UpdateQuitDeps {
  /** Leaves every media room, within a bound; resolves either way. */
  leaveMediaRooms(): Promise<void>;
  /** Ends the process when it can install; false when nothing sound is staged. */
  applyUpdateAndRestart(): Promise<boolean>;
  showFailure(error: unknown, fallback: string): void;
}

export const UPDATE_START_FAILED_TEXT = 'Güncelleme başlatılamadı.';

/** Answers whether the install was handed over; the host has ended the page by then when it was. */
export async function quitForUpdate(deps: UpdateQuitDeps): Promise<boolean> {
  await deps.leaveMediaRooms();
  try {
    return await deps.applyUpdateAndRestart();
  } catch (error) {
    // The host could not start the installer: the program runs on, and says why.
    deps.showFailure(error, UPDATE_START_FAILED_TEXT);
    return false;
  }
}
