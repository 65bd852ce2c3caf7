import Search from 'lucide-react/icons/search';
import type { SystemRole, UserRecord } from '../../api/records';
import { Button, itemName, TextInput } from '../../ui';
import { useModerationActions } from './moderationContext';
import type { UserControl } from './staffRows';
import { accountStatusLabel } from './staffDisplay';
import { TONE_TEXT } from './toneClasses';

const ROLE_OPTIONS: ReadonlyArray<{ value: SystemRole; label: string }> = [
  { value: 'user', label: 'Standart Üye' },
  { value: 'moderator', label: 'Moderatör' },
  { value: 'admin', label: 'Yönetici (Admin)' },
];

export interface UsersTabProps {
  users: UserRecord[];
  search: string;
  onSearch(text: string): void;
  onReload(): Promise<void>;
}

function UserRow({ user, onReload }: { user: UserRecord; onReload(): Promise<void> }) {
  const moderationActions = useModerationActions();
  const status = accountStatusLabel(user.account_status);
  const run = async (control: UserControl) => {
    if (await moderationActions.runUserControl(user, control)) await onReload();
  };
  const active = user.account_status === 'active';
  const who = `${user.display_name} (@${user.username})`;
  return (
    <li data-user={user.username} class="flex flex-wrap items-center gap-3 rounded-xl border border-line bg-surface-2 px-3.5 py-2.5">
      <div class="min-w-[19rem] flex-1">
        <p class="text-sm font-bold text-ink">
          {user.display_name} <span class="font-medium text-ink-soft">{`@${user.username}`}</span>
        </p>
        <p class="text-xs text-ink-soft">
          {`${user.email} • `}
          <span class={user.email_verified ? 'text-live' : 'text-warn'}>{user.email_verified ? 'Doğrulanmış' : 'Onay Bekliyor'}</span>
          {' • Durum: '}
          <b class={TONE_TEXT[status.tone]}>{status.text}</b>
        </p>
      </div>
      <div class="ml-auto flex flex-wrap items-center justify-end gap-1.5">
        <select
          aria-label={itemName('Sistem rolü', who)}
          value={user.system_role}
          onChange={(event) => {
            const role = event.currentTarget.value as SystemRole;
            // Loads again after a failure too, so the choice falls back to the role the user really has.
            void moderationActions.changeUserRole(user, role).then(onReload);
          }}
          class="t-input rounded-lg px-2 py-1.5 text-xs"
        >
          {ROLE_OPTIONS.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
        {user.email_verified ? null : (
          <Button size="sm" aria-label={itemName('Doğrula', who)} onClick={() => run('verify')}>
            Doğrula
          </Button>
        )}
        {active ? (
          <>
            <Button size="sm" aria-label={itemName('Askıya Al', who)} onClick={() => run('suspend')}>
              Askıya Al
            </Button>
            <Button size="sm" variant="danger" aria-label={itemName('Yasakla', who)} onClick={() => run('ban')}>
              Yasakla
            </Button>
          </>
        ) : (
          <Button size="sm" variant="success" aria-label={itemName('Aktif Et', who)} onClick={() => run('activate')}>
            Aktif Et
          </Button>
        )}
        <Button size="sm" aria-label={itemName('+500 💎 Ver', who)} onClick={() => run('grant')}>
          +500 💎 Ver
        </Button>
        <Button size="sm" variant="ghost" aria-label={itemName('Oturum Kes', who)} onClick={() => run('revoke')}>
          Oturum Kes
        </Button>
      </div>
    </li>
  );
}

export function UsersTab({ users, search, onSearch, onReload }: UsersTabProps) {
  return (
    <div class="flex flex-col gap-3">
      <div class="flex items-center gap-3">
        <div class="relative flex-1">
          <Search size={15} className="pointer-events-none absolute left-3 top-1/2 -translate-y-1/2 text-ink-soft" />
          <TextInput
            type="search"
            class="pl-9"
            aria-label="Kullanıcı ara"
            placeholder="Kullanıcı adı, ad soyad veya e-posta ara..."
            value={search}
            onValue={onSearch}
          />
        </div>
        <span class="shrink-0 text-xs font-semibold text-ink-muted">{`${users.length} üye`}</span>
      </div>
      <ul class="flex flex-col gap-2">
        {users.map((user) => (
          <UserRow key={user.id} user={user} onReload={onReload} />
        ))}
      </ul>
    </div>
  );
}
