import { Component, type ComponentChildren } from 'preact';
import type { RecordId } from '../../api/records';

interface RowBoundaryProps {
  messageId: RecordId;
  /** The message the row shows; a new one (an edit, a fixed record) is tried again. */
  message: unknown;
  children: ComponentChildren;
}

interface RowBoundaryState {
  failedOn: unknown;
}

/**
 * Holds a render failure inside its row: the row reads as unreadable and the rows around it, the
 * list and the column go on. The failure is logged once for the message that caused it.
 */
export class RowBoundary extends Component<RowBoundaryProps, RowBoundaryState> {
  state: RowBoundaryState = { failedOn: null };

  componentDidCatch(error: unknown) {
    console.error(`message ${this.props.messageId} could not be shown`, error);
    this.setState({ failedOn: this.props.message });
  }

  render() {
    if (this.state.failedOn !== null && this.state.failedOn === this.props.message) {
      return (
        <div data-part="message-unreadable" class="py-1 text-xs italic text-ink-soft">
          Bu mesaj gösterilemiyor.
        </div>
      );
    }
    return this.props.children;
  }
}
