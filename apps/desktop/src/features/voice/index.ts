// What other areas may import from voice: the dock at the sidebar's foot, the room activities panel
// and the live pictures of the voice room (for the conversation column).
export { VoiceDock } from './VoiceDock';
export { RoomActivities, type RoomActivitiesProps } from './RoomActivities';
export { StreamTile, type StreamTileProps } from './StreamTile';
export { LiveStreams } from './LiveStreams';
