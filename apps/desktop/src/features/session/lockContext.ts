// How the lock screen reaches its actions: the page's by default, or the ones a test provides.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { LockActions } from './lockActions';
import { lockActions } from './pageLock';

export const LockActionsContext = createContext<LockActions>(lockActions);

export const useLockActions = (): LockActions => useContext(LockActionsContext);
