import ServerIcon from 'lucide-react/icons/server';
import { Button, itemName } from '../../ui';
import type { AdminServerMember, AdminServerRow } from './moderationTypes';
import { useModerationActions } from './moderationContext';
import type { useMemberPanel } from './useMemberPanel';

export interface ServersTabProps {
  servers: AdminServerRow[];
  panel: ReturnType<typeof useMemberPanel>;
  onReload(): Promise<void>;
}

function MemberRow({ server, member, onToggle }: { server: AdminServerRow; member: AdminServerMember; onToggle(roleId: string): Promise<void> }) {
  const who = `${member.display_name} (@${member.username})`;
  return (
    <li data-member={member.username} class="flex flex-wrap items-center gap-2 rounded-xl bg-surface px-3 py-2">
      <p class="min-w-0 flex-1 text-sm text-ink">
        <b>{member.display_name}</b> <span class="text-xs text-ink-soft">{`@${member.username}`}</span>
      </p>
      {server.roles.map((role) => {
        const has = member.role_ids.includes(role.id);
        return (
          <Button key={role.id} size="sm" variant={has ? 'primary' : 'secondary'} aria-label={itemName(`${has ? '✓' : '+'} ${role.name}`, who)} onClick={() => onToggle(role.id)}>
            {`${has ? '✓' : '+'} ${role.name}`}
          </Button>
        );
      })}
    </li>
  );
}

export function ServersTab({ servers, panel, onReload }: ServersTabProps) {
  const moderationActions = useModerationActions();
  const open = panel.server;
  return (
    <div class="flex flex-col gap-3">
      <ul class="flex flex-col gap-2">
        {servers.map((server) => (
          <li key={server.id} data-server={server.name} class="flex flex-wrap items-center gap-3 rounded-xl border border-line bg-surface-2 px-3.5 py-2.5">
            <span class="grid h-9 w-9 shrink-0 place-items-center rounded-lg bg-indigo-500/15 text-info">
              <ServerIcon size={17} />
            </span>
            <div class="min-w-0 flex-1">
              <p class="text-sm font-bold text-ink">{server.name}</p>
              <p class="text-xs text-ink-soft">{`Kurucu: @${server.owner_username} • ${server.member_count} üye • ${server.channel_count} kanal`}</p>
            </div>
            <Button size="sm" aria-label={itemName('Üyeler & Roller', server.name)} onClick={() => panel.open(server)}>
              Üyeler & Roller
            </Button>
            <Button
              size="sm"
              variant="danger"
              aria-label={itemName('Sunucuyu Kapat', server.name)}
              onClick={async () => {
                if (!(await moderationActions.closeServer(server))) return;
                panel.close();
                await onReload();
              }}
            >
              Sunucuyu Kapat
            </Button>
          </li>
        ))}
      </ul>
      {open ? (
        <section data-part="member-panel" class="rounded-2xl border border-indigo-400/30 bg-surface-2 p-4">
          <div class="mb-3 flex items-center justify-between">
            <h3 class="text-sm font-bold text-ink">{`${open.name} — Üye Rol Atama`}</h3>
            <Button size="sm" variant="ghost" onClick={panel.close}>
              Kapat
            </Button>
          </div>
          <ul class="flex flex-col gap-1.5">
            {panel.members.map((member) => (
              <MemberRow key={member.user_id} server={open} member={member} onToggle={(roleId) => panel.toggleRole(open.id, member, roleId)} />
            ))}
          </ul>
        </section>
      ) : null}
    </div>
  );
}
