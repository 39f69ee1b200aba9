import { render } from 'preact';
// The base styles first, so that component styles can refine them.
import './shell/styles.css';
import { Application } from './shell/Application';

const racine = document.getElementById('root');
if (racine) render(<Application />, racine);
