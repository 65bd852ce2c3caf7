import './styles/index.css';
import { StrictMode } from 'preact/compat';
import { createRoot } from 'preact/compat/client';
import { followUserIdle } from './lib/userIdle';
import { followWindowActivity } from './lib/windowActivity';
import { rootContainer } from './rootContainer';
import { AppShell } from './shell/AppShell';

followWindowActivity(document.documentElement);
followUserIdle(document.documentElement);

createRoot(rootContainer(document)).render(
  <StrictMode>
    <AppShell />
  </StrictMode>,
);
