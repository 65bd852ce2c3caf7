// The welcome card's microphone check goes through the page's media-room engine, with the
// keyboard-noise filter on; it answers the function that ends the test.
import { mediaRoomEngine } from '../../media/MediaRoomEngine';

export type StopMicTest = () => void;

export function startWelcomeMicCheck(onLevel: (level: number) => void): Promise<StopMicTest> {
  return mediaRoomEngine.startMicTest(onLevel, { aiKeyboardFilter: true });
}
