import { ensureDist } from './build';

// Builds the interface once, before the journey files start side by side, so no two of them
// build into the same folder at the same time.
export default function setup(): void {
  ensureDist();
}
