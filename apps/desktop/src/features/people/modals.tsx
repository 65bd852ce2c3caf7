// This area's dialogs by modal id; the shell's modal router joins this table with the others and
// hands each dialog its navigation, which the adapters below turn into the dialogs' callbacks.

import type { RecordId } from '../../api/records';
import type { ModalProps, ModalTable } from '../../store';
import { usePeopleActions } from './peopleContext';
import { CreateGroupDialog } from './CreateGroupDialog';
import { FriendsDialog } from './FriendsDialog';
import { InboxDialog } from './InboxDialog';
import { ReportDialog } from './ReportDialog';
import { StatusPicker } from './StatusPicker';
import { SupportDialog } from './SupportDialog';
import { UserCard } from './UserCard';

/** The user card of a member, opened from a name, an avatar or a member list. */
export interface UserCardModal {
  type: 'user-card';
  userId: RecordId;
  username: string;
  displayName: string;
  avatarUrl: string | null;
}

/** A report about a user, a message or a stream. */
export interface ReportModal {
  type: 'report';
  targetType: string;
  targetId: RecordId;
  label: string;
}

/** The dialogs this area adds to the store's `ModalMap`, with what each is opened with. */
export interface PeopleModals {
  'user-card': UserCardModal;
  report: ReportModal;
  friends: null;
  inbox: null;
  support: null;
  'create-group': null;
  'status-picker': null;
}

declare module '../../store/uiSlice' {
  // eslint-disable-next-line @typescript-eslint/no-empty-object-type -- adds this area's ids to the store's map
  interface ModalMap extends PeopleModals {}
}

function UserCardModalView({ modal, nav }: ModalProps<'user-card'>) {
  const startCall = async (userId: RecordId, label: string, video: boolean) => {
    const conversationId = await nav.openDm(userId, label);
    if (conversationId) await nav.startDmCall(conversationId, label, video);
  };
  return (
    <UserCard
      userId={modal.userId}
      username={modal.username}
      displayName={modal.displayName}
      avatarUrl={modal.avatarUrl}
      onOpenDm={nav.openDm}
      onStartCall={startCall}
      onRefreshFriends={nav.refreshLists}
    />
  );
}

function ReportModalView({ modal }: ModalProps<'report'>) {
  return <ReportDialog targetType={modal.targetType} targetId={modal.targetId} label={modal.label} />;
}

function FriendsModalView({ nav }: ModalProps<'friends'>) {
  return <FriendsDialog onRefreshData={nav.refreshLists} onOpenDm={nav.openDm} />;
}

function InboxModalView({ nav }: ModalProps<'inbox'>) {
  const { store } = usePeopleActions();
  const jump = (conversationId: RecordId, label: string) => {
    store.getState().setActiveServer(null);
    return nav.openConversation(conversationId, label);
  };
  return <InboxDialog onJumpToConversation={jump} />;
}

function CreateGroupModalView({ nav }: ModalProps<'create-group'>) {
  const created = async (conversationId: RecordId, title: string) => {
    await nav.refreshLists();
    await nav.openConversation(conversationId, title);
  };
  return <CreateGroupDialog onCreated={created} />;
}

export const peopleModals: ModalTable<keyof PeopleModals> = {
  'user-card': UserCardModalView,
  report: ReportModalView,
  friends: FriendsModalView,
  inbox: InboxModalView,
  support: SupportDialog,
  'create-group': CreateGroupModalView,
  'status-picker': StatusPicker,
};
