import { StrictMode } from 'preact/compat';
import { createRoot } from 'preact/compat/client';
import { Stroke } from './placeholder';
import { rootContainer } from './rootContainer';

createRoot(rootContainer(document)).render(
  <StrictMode>
    <Stroke />
  </StrictMode>,
);
