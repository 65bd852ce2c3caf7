import './styles/index.css';
import { StrictMode } from 'preact/compat';
import { createRoot } from 'preact/compat/client';
import { rootContainer } from './rootContainer';
import { AppShell } from './shell/AppShell';

createRoot(rootContainer(document)).render(
  <StrictMode>
    <AppShell />
  </StrictMode>,
);
