import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import type { ServerSecuritySettings } from '../../api/endpoints';
import type { RecordId } from '../../api/records';
import { latestOnly } from '../../lib/latestOnly';
import { useServerActions } from './serverContext';
import { DEFAULT_SECURITY_FORM, securityForm, type SecurityForm, type ServerEvent, type ServerSecurityOverview } from './securitySettings';

export interface ServerSecurityState {
  /** The first load for this server has answered: only then may the settings be saved. */
  loaded: boolean;
  /** The stored settings as last loaded, or null for a server that has none yet. */
  settings: ServerSecuritySettings | null;
  analytics: { total_messages: number } | null;
  events: ServerEvent[];
  form: SecurityForm;
}

const INITIAL: ServerSecurityState = { loaded: false, settings: null, analytics: null, events: [], form: DEFAULT_SECURITY_FORM };

/**
 * One server's security overview. Every load is tagged with the server it asked about; the state
 * starts over when the server changes, and an answer for any other server, or older than the
 * newest load, is dropped. The switches are filled from the first answer only, so a reload after
 * an event or an RSVP does not undo changes the user has not saved yet.
 */
export function useServerSecurity(serverId: RecordId) {
  const [state, setState] = useState<ServerSecurityState & { serverId: RecordId }>({ ...INITIAL, serverId });
  const { loadServerSecurity } = useServerActions();
  const [latest] = useState(() => latestOnly<'security'>());
  const current = state.serverId === serverId ? state : { ...INITIAL, serverId };
  const shown = useRef(serverId);
  shown.current = serverId;

  const load = useCallback(
    async (forServer: RecordId) => {
      const ticket = latest.start('security');
      let answer: ServerSecurityOverview;
      try {
        answer = await loadServerSecurity(forServer);
      } catch {
        return;
      }
      if (!ticket.isCurrent()) return;
      setState((previous) => {
        if (previous.serverId !== forServer) return previous;
        const settings = answer.settings ?? null;
        return {
          serverId: forServer,
          loaded: true,
          settings,
          analytics: answer.analytics ?? null,
          events: answer.events ?? [],
          form: previous.loaded ? previous.form : securityForm(settings),
        };
      });
    },
    [latest, loadServerSecurity],
  );

  useEffect(() => {
    setState({ ...INITIAL, serverId });
    void load(serverId);
    return () => latest.cancel('security');
  }, [serverId, load, latest]);

  const setForm = (change: Partial<SecurityForm>) =>
    setState((previous) => (previous.serverId === serverId ? { ...previous, form: { ...previous.form, ...change } } : previous));

  // A reload asked for by an action on a server the dialog has since left must not supersede the
  // load of the server now shown.
  const reload = useCallback(async (forServer: RecordId) => {
    if (shown.current === forServer) await load(forServer);
  }, [load]);

  return { ...current, setForm, reload };
}
