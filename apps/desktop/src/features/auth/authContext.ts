// How the sign-in screen reaches its actions: the page's by default, or the ones a test provides.
// The screen reads the store those actions change, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { AuthActions } from './authActions';
import { authActions } from './pageAuth';

export const AuthActionsContext = createContext<AuthActions>(authActions);

export const useAuthActions = (): AuthActions => useContext(AuthActionsContext);
