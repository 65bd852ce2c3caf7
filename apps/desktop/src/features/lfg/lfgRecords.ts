// Decoded where they enter; the decoders own the shapes.
export type { LfgMember, LfgPost } from '../../api/endpoints';

