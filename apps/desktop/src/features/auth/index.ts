// What other areas may import from this one (lint allows no deeper import).
export { setSignInHint } from './signInHint';
