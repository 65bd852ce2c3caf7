// What other areas may import from voice: the dock at the sidebar's foot.
export { VoiceDock } from './VoiceDock';
