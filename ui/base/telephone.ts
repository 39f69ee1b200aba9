// Whether the phone layout applies now (the frame keeps it in step with the window).
import { signal } from '@preact/signals';

export const telephone = signal(false);
