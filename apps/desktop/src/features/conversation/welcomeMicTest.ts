// The welcome card's microphone check goes through the page's media-room engine, with the
// keyboard-noise filter on; it answers the function that ends the test.
export type StopMicTest = () => void;

export async function startWelcomeMicTest(_onLevel: (level: number) => void): Promise<StopMicTest> {
  throw new Error('media engine not available');
}
