// What other areas may import from conversation: the conversation column and the rendering kit
// for message text (shielded outside links included).
import { conversationActions } from './pageConversation';

export { ConversationView, type ConversationViewProps } from './ConversationView';
export { RichText, type RichTextProps } from './richText/RichText';
export { CodeBlock } from './richText/CodeBlock';
export { SpoilerText } from './richText/SpoilerText';
export { LinkEmbed } from './richText/LinkEmbed';
export { LinkShield, type LinkShieldProps } from './richText/LinkShield';
export { DroppedLinkShield } from './richText/DroppedLinkShield';
export { ShieldedLink, type ShieldedLinkProps } from './richText/ShieldedLink';
export { LinkAllowlist, isAllowedHost, linkClickDecision } from './richText/linkPreview';
/** The open conversation's pins asked for again (after a reconnect, say). */
export const reloadConversationPins = (conversationId: string) => conversationActions.reloadPins(conversationId);
