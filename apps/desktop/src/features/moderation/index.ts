export type { ConsoleTab } from './consoleTabs';
