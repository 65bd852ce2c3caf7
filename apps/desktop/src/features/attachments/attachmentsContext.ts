// How the attachments' components reach their actions and store: the page's by default, or the
// ones a test provides, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import type { AttachmentActions } from './attachmentActions';
import { attachmentActions } from './pageAttachments';

export const AttachmentActionsContext = createContext<AttachmentActions>(attachmentActions);

export const useAttachmentActions = (): AttachmentActions => useContext(AttachmentActionsContext);

/** One narrow part of the attachments' store; the component re-renders only when that part changes. */
export function useAttachmentStore<T>(selector: (state: ClientState) => T): T {
  return useStore(useAttachmentActions().store, selector);
}
