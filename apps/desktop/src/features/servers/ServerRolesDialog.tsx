// The open server's roles as chips, and a form for a new role with a colour and permission boxes.

import Shield from 'lucide-react/icons/shield-check';
import { useState } from 'preact/hooks';
import { Button, Dialog, useFieldValidity, useGuardedSubmit } from '../../ui';
import { useServerActions, useServerStore } from './serverContext';
import { DEFAULT_ROLE_COLOR, DEFAULT_ROLE_MASK, hasPermission, roleColorHex, roleColorValue, serverPermissionBits, togglePermission } from './serverPermissions';

export function ServerRolesDialog() {
  const { createRole, refreshActiveServer, showFailure, serverToast } = useServerActions();
  const setModal = useServerStore((s) => s.setModal);
  const serverId = useServerStore((s) => s.activeServerId);
  const detail = useServerStore((s) => s.activeServerDetail);
  const [name, setName] = useState('');
  const nameValidity = useFieldValidity();
  const [color, setColor] = useState(DEFAULT_ROLE_COLOR);
  const [mask, setMask] = useState(DEFAULT_ROLE_MASK);

  // The role goes to the server that was open when the form was sent, whatever is open when it ends.
  const create = useGuardedSubmit(async () => {
    const roleName = name.trim();
    if (!serverId || roleName === '') return;
    try {
      await createRole(serverId, roleName, roleColorValue(color), mask);
    } catch (error) {
      showFailure(error, 'Rol oluşturulamadı.');
      return;
    }
    // The form starts over for the next role: its colour and permissions are not the last one's.
    setName('');
    setColor(DEFAULT_ROLE_COLOR);
    setMask(DEFAULT_ROLE_MASK);
    await refreshActiveServer();
    serverToast('success', 'Yeni rol oluşturuldu.');
  });

  if (!serverId) return null;
  return (
    <Dialog
      name="server-roles"
      width="lg"
      onClose={() => setModal(null)}
      title={
        <span class="flex items-center gap-2">
          <Shield size={18} className="text-accent" /> {detail?.name ?? ''} — Roller ve İzinler
        </span>
      }
    >
      <div class="flex flex-wrap gap-1.5" data-section="roles">
        {(detail?.roles ?? []).map((role) => (
          <span key={role.id} class="flex items-center gap-1.5 rounded-full border border-line bg-surface-2 px-2.5 py-1 text-xs font-semibold text-ink" data-role={role.name}>
            <span class="h-2.5 w-2.5 rounded-full" style={{ background: roleColorHex(role.color_rgb) }} />
            {role.name}
          </span>
        ))}
      </div>
      <form class="mt-4 flex flex-col gap-3 rounded-2xl border border-line bg-surface-2 p-3.5" onSubmit={create.onSubmit}>
        <div class="flex gap-2">
          <input class="t-input min-w-0 flex-1 rounded-xl px-3 py-2 text-sm" {...nameValidity} required aria-label="Yeni rol adı" placeholder="Yeni rol adı (ör. Moderatör)" value={name} onInput={(e) => setName(e.currentTarget.value)} />
          <input type="color" aria-label="Rol rengi" class="h-10 w-12 cursor-pointer rounded-lg border border-line bg-surface p-1" value={color} onInput={(e) => setColor(e.currentTarget.value)} />
        </div>
        <div class="grid grid-cols-1 gap-1.5 sm:grid-cols-3">
          {serverPermissionBits.map((bit) => (
            <label key={bit.name} class="flex items-center gap-2 rounded-lg px-1.5 py-1 text-xs text-ink hover:bg-hover">
              <input type="checkbox" class="h-4 w-4 accent-[var(--t-accent)]" checked={hasPermission(mask, bit.value)} onChange={() => setMask((m) => togglePermission(m, bit.value))} />
              {bit.label}
            </label>
          ))}
        </div>
        <Button type="submit" variant="primary" aria-busy={create.busy || undefined}>
          Rol Oluştur
        </Button>
      </form>
    </Dialog>
  );
}
