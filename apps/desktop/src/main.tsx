import './styles/index.css';
import { StrictMode } from 'preact/compat';
import { createRoot } from 'preact/compat/client';
import { framedByAnotherOrigin } from './lib/framing';
import { followUserIdle } from './lib/userIdle';
import { followWindowActivity } from './lib/windowActivity';
import { rootContainer } from './rootContainer';
import { AppShell } from './shell/AppShell';

// Framed by another origin, the app does not start at all: nothing boots, restores or sends.
if (!framedByAnotherOrigin(window)) {
  followWindowActivity(document.documentElement);
  followUserIdle(document.documentElement);

  createRoot(rootContainer(document)).render(
    <StrictMode>
      <AppShell />
    </StrictMode>,
  );
}
