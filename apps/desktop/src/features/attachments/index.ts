// What other areas may import from attachments: the avatar and the attachment view.
export { Avatar, type AvatarProps, type AvatarSize } from './Avatar';
export { AttachmentView, type AttachmentViewProps } from './AttachmentView';
export { attachmentKind, type AttachmentKind } from './attachmentKind';
