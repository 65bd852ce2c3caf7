// The servers tab's member panel. It belongs to the server it was opened for: opening it empties
// the list, an answer for another server is dropped, and a role toggle names the panel's own server,
// so a late answer can never make a toggle act on the wrong server.

import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { latestOnly } from '../../lib/latestOnly';
import { useModerationActions } from './moderationContext';
import type { AdminServerMember, AdminServerRow } from './moderationTypes';

export function useMemberPanel() {
  const actions = useModerationActions();
  const [server, setServer] = useState<AdminServerRow | null>(null);
  const [members, setMembers] = useState<AdminServerMember[]>([]);
  const openId = useRef<string | null>(null);
  const [latest] = useState(() => latestOnly<'members'>());

  const fetchMembers = useCallback(
    async (serverId: string) => {
      const ticket = latest.start('members');
      try {
        const list = await actions.listServerMembers(serverId);
        if (openId.current === serverId && ticket.isCurrent()) setMembers(list);
      } catch {
        if (openId.current === serverId && ticket.isCurrent()) actions.showToast('error', 'Sunucu üyeleri alınamadı.');
      }
    },
    [latest, actions],
  );

  useEffect(() => () => latest.cancel('members'), [latest]);

  const open = useCallback(
    (row: AdminServerRow) => {
      openId.current = row.id;
      setServer(row);
      setMembers([]);
      void fetchMembers(row.id);
    },
    [fetchMembers],
  );

  const close = useCallback(() => {
    openId.current = null;
    latest.cancel('members');
    setServer(null);
    setMembers([]);
  }, [latest]);

  /** Assigns or removes one role; a failure says so and shows the member's roles as they now stand. */
  const toggleRole = useCallback(
    async (serverId: string, member: AdminServerMember, roleId: string) => {
      const has = member.role_ids.includes(roleId);
      try {
        await actions.setServerRole(serverId, member.user_id, roleId, !has);
      } catch (error) {
        actions.showFailure(error, 'Rol güncellenemedi.');
      }
      if (openId.current === serverId) await fetchMembers(serverId);
    },
    [fetchMembers, actions],
  );

  return { server, members, open, close, toggleRole };
}
