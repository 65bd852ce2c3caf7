// What other areas may import from this one (lint allows no deeper import).
export { memberStatusLine, panelMembers, sharedLinks, SHOWN_MEDIA, type PanelMember } from './panelMembers';
