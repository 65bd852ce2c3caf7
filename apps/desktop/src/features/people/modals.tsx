// This area's dialogs by modal id; the shell's modal router joins this table with the others and
// hands each dialog its navigation, which the adapters below turn into the dialogs' callbacks.

import type { RecordId } from '../../api/records';
import type { ModalProps, ModalTable } from '../../shell/modalTypes';
import { clientStore, type ReportModal, type UserCardModal } from '../../store';
import { CreateGroupDialog } from './CreateGroupDialog';
import { FriendsDialog } from './FriendsDialog';
import { InboxDialog } from './InboxDialog';
import { ReportDialog } from './ReportDialog';
import { StatusPicker } from './StatusPicker';
import { SupportDialog } from './SupportDialog';
import { UserCard } from './UserCard';

function UserCardModalView({ modal, nav }: ModalProps<UserCardModal>) {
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

function ReportModalView({ modal }: ModalProps<ReportModal>) {
  return <ReportDialog targetType={modal.targetType} targetId={modal.targetId} label={modal.label} />;
}

function FriendsModalView({ nav }: ModalProps) {
  return <FriendsDialog onRefreshData={nav.refreshLists} onOpenDm={nav.openDm} />;
}

function InboxModalView({ nav }: ModalProps) {
  const jump = (conversationId: RecordId, label: string) => {
    clientStore.getState().setActiveServer(null);
    return nav.openConversation(conversationId, label);
  };
  return <InboxDialog onJumpToConversation={jump} />;
}

function CreateGroupModalView({ nav }: ModalProps) {
  const created = async (conversationId: RecordId, title: string) => {
    await nav.refreshLists();
    await nav.openConversation(conversationId, title);
  };
  return <CreateGroupDialog onCreated={created} />;
}

export const peopleModals: ModalTable = {
  'user-card': UserCardModalView,
  report: ReportModalView,
  friends: FriendsModalView,
  inbox: InboxModalView,
  support: SupportDialog,
  'create-group': CreateGroupModalView,
  'status-picker': StatusPicker,
};
