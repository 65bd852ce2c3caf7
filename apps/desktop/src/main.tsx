import './styles/index.css';
import { StrictMode } from 'preact/compat';
import { render } from 'preact';
import { Stroke } from './placeholder';

const root = document.getElementById('root');
if (!root) throw new Error('Root container #root not found');
render(
  <StrictMode>
    <Stroke />
  </StrictMode>,
  root,
);
