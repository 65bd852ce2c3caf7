// The signed-in frame around the conversation: the rail, the home and server sidebars, the right
// panel and the command palette.

export { HomeSidebar } from './HomeSidebar';
export { Rail } from './Rail';
export { RightPanel } from './RightPanel';
export { ServerSidebar } from './ServerSidebar';
