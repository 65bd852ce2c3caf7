// What other areas may import from conversation: the conversation column.
export { ConversationView, type ConversationViewProps } from './ConversationView';
